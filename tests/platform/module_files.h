// Looking at module files from the outside: what of a file this process has mapped (from
// /proc/self/maps: a module file that is really closed has no mapping left), and the symbols of a
// file's dynamic symbol table that are GNU-unique (such a symbol keeps a file mapped for good once
// it is the first to define it).
#pragma once

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bodyguide::testing {

using AddressRange = std::pair<std::uintptr_t, std::uintptr_t>;

inline std::vector<AddressRange> mappingsOf(const std::string& file) {
    const std::string wanted = std::filesystem::canonical(file).string();
    std::vector<AddressRange> ranges;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // start-end perms offset dev inode path
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        if (path != wanted) continue;
        const std::size_t dash = range.find('-');
        ranges.push_back({std::stoull(range.substr(0, dash), nullptr, 16), std::stoull(range.substr(dash + 1), nullptr, 16)});
    }
    return ranges;
}

inline bool lies(const void* address, const std::vector<AddressRange>& ranges) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const auto& [from, to] : ranges)
        if (at >= from && at < to) return true;
    return false;
}

// The GNU-unique symbols of a 64-bit ELF file's dynamic symbol table.
inline std::vector<std::string> gnuUniqueSymbols(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every read checked against the file's size: a damaged file is an exception, not a bad read.
    auto copy = [&bytes](void* into, std::uint64_t offset, std::size_t length) {
        if (offset > bytes.size() || length > bytes.size() - offset) throw std::runtime_error("damaged ELF file");
        std::memcpy(into, bytes.data() + offset, length);
    };
    auto name = [&bytes](std::uint64_t offset) {
        if (offset >= bytes.size()) throw std::runtime_error("damaged ELF file");
        return std::string(bytes.data() + offset, strnlen(bytes.data() + offset, bytes.size() - offset));
    };
    Elf64_Ehdr header{};
    copy(&header, 0, sizeof header);
    std::vector<std::string> unique;
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr table{}, names{};
        copy(&table, header.e_shoff + i * sizeof table, sizeof table);
        if (table.sh_type != SHT_DYNSYM) continue;
        copy(&names, header.e_shoff + table.sh_link * sizeof names, sizeof names);
        for (std::uint64_t s = 0; s < table.sh_size / sizeof(Elf64_Sym); ++s) {
            Elf64_Sym symbol{};
            copy(&symbol, table.sh_offset + s * sizeof symbol, sizeof symbol);
            if (ELF64_ST_BIND(symbol.st_info) == STB_GNU_UNIQUE) unique.push_back(name(names.sh_offset + symbol.st_name));
        }
    }
    return unique;
}

}  // namespace bodyguide::testing
