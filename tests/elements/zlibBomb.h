// zlib streams for the tests of the optional part: the stored block of a
// plain block, and a stream that inflates far beyond what its size suggests,
// for the tests of the optional part's cap.
#ifndef QEL_TESTS_ELEMENTS_ZLIBBOMB_H
#define QEL_TESTS_ELEMENTS_ZLIBBOMB_H

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace qelTest {

// The zlib stream of the plain block, at level 9 as the optional part stores it.
inline std::string zlibOf(const std::string& plain, int iLevel = 9) {
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                        reinterpret_cast<const Bytef*>(plain.data()), plain.size(), iLevel),
              Z_OK);
    out.resize(size);
    return out;
}

// A zlib stream of runs of zero bytes that inflates beyond the cap.
inline std::string makeBomb(unsigned long long ulPlainBytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
    const std::string zeros(1 << 16, '\0');
    std::string out;
    char chunk[1 << 14];
    for (unsigned long long ulDone = 0; ulDone <= ulPlainBytes; ulDone += zeros.size()) {
        const bool bLast = ulDone + zeros.size() > ulPlainBytes;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = zeros.size();
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof(chunk);
            deflate(&stream, bLast ? Z_FINISH : Z_NO_FLUSH);
            out.append(chunk, sizeof(chunk) - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace qelTest

#endif
