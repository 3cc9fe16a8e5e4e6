// ChoiceGroup: a fixed set of two-page option views of which at most one is chosen.
//
// An option view shows its unchosen face on page 1 and its chosen face on page 2. The group keeps
// the members' instance names and finds them among what its view shows each time it is used, so
// it can be made afresh inside any handler of that view.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/paged_view.h"

namespace bodyguide {

class ChoiceGroup {
public:
    ChoiceGroup(PagedView& view, std::vector<std::string> members);

    // The member goes to page 2, then every other member to page 1.
    void choose(std::string_view member);
    // Every member goes to page 1.
    void clear();
    // The position, in the order given, of the member on page 2; none when no member is there.
    std::optional<std::size_t> chosen() const;

    // What an option view needs: it rests on page 1 when it is created.
    static void wireOption(PagedView& option);

private:
    PagedView* member(std::string_view name) const;

    PagedView& view_;
    std::vector<std::string> members_;
};

}  // namespace bodyguide
