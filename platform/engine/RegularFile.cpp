/*
 * Opens the path once and makes its checks and reads on that one descriptor, so what was tested is
 * what gets read even if the path is swapped meanwhile.
 */
#include "platform/engine/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sluice {

RegularFile::Result RegularFile::read(const std::filesystem::path& file, std::size_t maxBytes) {
    Result r;
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    r.opened = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        r.refused = Refusal::Folder;
    } else if (!S_ISREG(st.st_mode)) {
        r.refused = Refusal::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        r.refused = Refusal::TooBig;
    } else {
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                r.error = errno;
                break;
            }
            r.text.append(buf, static_cast<std::size_t>(n));
            // On this refusal `text` keeps what was read, up to 16384 bytes past the limit, so
            // look at `refused` before using it.
            if (r.text.size() > maxBytes) {
                r.refused = Refusal::TooBig;
                break;
            }
        }
    }
    ::close(fd);
    return r;
}

}  // namespace sluice
