// Little-endian building blocks of the backup file: a writer that appends to
// a byte string and a reader that walks a byte string and never reads past
// its end. Counts read from a file are checked against the bytes that remain
// before anything is allocated for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/ActivityArena.h"

namespace tavrin {

// Appends a signed 32-bit integer, little-endian.
inline void AppendInt32(std::string& out, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// The whole records at the start of `bytes`, copied once (a table of a
// hundred thousand records is not zero-filled first only to be overwritten),
// with room for `room` more. May throw std::bad_alloc.
template <typename Record>
std::vector<Record> RecordsOf(std::string_view bytes, std::size_t room = 0) {
    static_assert(std::is_trivially_copyable_v<Record>);
    const std::size_t count = bytes.size() / sizeof(Record);
    std::vector<Record> records;
    records.reserve(count + room);
    AdviseHugePages(records.data(), records.capacity() * sizeof(Record));
    if (reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(Record) == 0) {
        const auto* first = reinterpret_cast<const Record*>(bytes.data());
        records.assign(first, first + count);
    } else {
        records.resize(count);
        if (count > 0)
            std::memcpy(records.data(), bytes.data(), count * sizeof(Record));
    }
    return records;
}

// The bytes of `count` records as they lie in memory, which is how the
// files hold them.
template <typename Record>
std::string_view RecordBytes(const Record* records, std::size_t count) {
    return std::string_view(reinterpret_cast<const char*>(records), count * sizeof(Record));
}

// Appends the raw bytes of `count` fixed-layout records.
template <typename Record>
void AppendRecords(std::string& out, const Record* records, std::size_t count) {
    out.append(RecordBytes(records, count));
}

// A cursor over bytes it does not own; the bytes must outlive it.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

    std::size_t Remaining() const { return rest_.size(); }
    std::size_t Consumed() const { return consumed_; }
    std::string_view Rest() const { return rest_; }

    // false, consuming nothing, when fewer than four bytes remain.
    bool ReadInt32(std::int32_t& value) {
        if (rest_.size() < 4)
            return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(static_cast<unsigned char>(rest_[i])) << (8 * i);
        value = static_cast<std::int32_t>(u);
        Skip(4);
        return true;
    }

    // Copies `count` records out of the stream; false, consuming nothing,
    // when the bytes that remain do not hold them.
    template <typename Record>
    bool ReadRecords(Record* records, std::size_t count) {
        if (count > rest_.size() / sizeof(Record))
            return false;
        if (count == 0)
            return true;  // an empty table may have no storage to copy into
        std::memcpy(records, rest_.data(), count * sizeof(Record));
        Skip(count * sizeof(Record));
        return true;
    }

    // true when `count` records of `Record` fit in the bytes that remain.
    template <typename Record>
    bool Holds(std::size_t count) const {
        return count <= rest_.size() / sizeof(Record);
    }

    void Skip(std::size_t n) {
        n = n < rest_.size() ? n : rest_.size();
        rest_.remove_prefix(n);
        consumed_ += n;
    }

private:
    std::string_view rest_;
    std::size_t consumed_ = 0;
};

}  // namespace tavrin
