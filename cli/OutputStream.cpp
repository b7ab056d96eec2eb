/*
 * Gathers output in a fixed buffer and passes it to a file descriptor with write(2). The first
 * failure stays in error_ and stops all later writes, so flush the stream before asking
 * OutputError for the reason.
 */
#include "cli/OutputStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavrin {

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

FdOutputBuffer::~FdOutputBuffer() {
    Drain();
}

bool FdOutputBuffer::WriteOut(const char* bytes, std::size_t size) {
    if (error_ != 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so EIO is used: error_ must be nonzero for the failure to
        // stick.
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FdOutputBuffer::Drain() {
    const bool ok = WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Emptied after a failure too: the unwritten bytes are dropped.
    setp(buffer_, buffer_ + sizeof buffer_);
    return ok;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
    if (!Drain())
        return traits_type::eof();
    // An eof argument asks only for the drain; otherwise the emptied buffer has room for c.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FdOutputBuffer::xsputn(const char* s, std::streamsize n) {
    const auto size = static_cast<std::size_t>(n);
    // A piece that exactly fills the remaining room is still buffered.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // A large piece (a backup on its way out) goes straight through.
    if (!Drain() || !WriteOut(s, size))
        return 0;
    return n;
}

int FdOutputBuffer::sync() {
    return Drain() ? 0 : -1;
}

int OutputError(const std::ostream& out) {
    const auto* buffer = dynamic_cast<const FdOutputBuffer*>(out.rdbuf());
    return buffer != nullptr ? buffer->Error() : 0;
}

}  // namespace tavrin
