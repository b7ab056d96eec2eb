// An ostream whose bytes go to a sink a large piece at a time: text laid out
// by a writer that takes a stream (a list's page text) goes straight into a
// file being written, never whole in memory.
#pragma once

#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "data/ActivityStream.h"

namespace tavrin {

class PieceBuffer : public std::streambuf {
public:
    explicit PieceBuffer(const ByteSink& sink) : sink_(sink), buffer_(1 << 20) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

private:
    int_type overflow(int_type c) override {
        if (!Hand())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Hand() ? 0 : -1; }
    bool Hand() {
        const std::string_view piece(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return piece.empty() || sink_(piece);
    }

    const ByteSink& sink_;
    std::vector<char> buffer_;
};

class SinkStream : public std::ostream {
public:
    explicit SinkStream(const ByteSink& sink) : std::ostream(nullptr), buffer_(sink) {
        rdbuf(&buffer_);
    }

private:
    PieceBuffer buffer_;
};

}  // namespace tavrin
