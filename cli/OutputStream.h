// The tool's standard output as a stream that remembers why a write failed,
// so that "cannot write the output" can give the system's reason.
#pragma once

#include <ostream>
#include <streambuf>

namespace tavrin {

class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd);
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;
    ~FdOutputBuffer() override;

    // The errno of the first write that failed; 0 while none has.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool Drain();
    bool WriteOut(const char* bytes, std::size_t size);

    int fd_;
    int error_ = 0;
    char buffer_[1 << 16];
};

// Why writing `out` failed: the system's reason where `out` writes through an
// FdOutputBuffer, else (a stream of the caller's) 0.
int OutputError(const std::ostream& out);

}  // namespace tavrin
