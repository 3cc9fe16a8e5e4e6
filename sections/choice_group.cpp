/*
 * Keeps no record of the choice: the page each option view stands on is the state, which choose
 * and clear change and chosen reads back.
 */
#include "sections/choice_group.h"

namespace bodyguide {

// Holds the view by reference, so the view must outlive the group.
ChoiceGroup::ChoiceGroup(PagedView& view, std::vector<std::string> members)
    : view_(view), members_(std::move(members)) {}

PagedView* ChoiceGroup::member(std::string_view name) const { return view_.findAs<PagedView>(name); }

void ChoiceGroup::choose(std::string_view chosenName) {
    // A name the view does not find is skipped, here and in the loops below.
    if (PagedView* option = member(chosenName)) option->goToPage(2);
    for (const std::string& name : members_)
        if (name != chosenName)
            if (PagedView* option = member(name)) option->goToPage(1);
}

void ChoiceGroup::clear() {
    for (const std::string& name : members_)
        if (PagedView* option = member(name)) option->goToPage(1);
}

std::optional<std::size_t> ChoiceGroup::chosen() const {
    // Positions count from 0, and the first member found on page 2 wins.
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (PagedView* option = member(members_[i]); option && option->currentPage() == 2) return i;
    return std::nullopt;
}

void ChoiceGroup::wireOption(PagedView& option) {
    option.setEntryAction(1, [](PagedView& v) { v.hold(); });
}

}  // namespace bodyguide
