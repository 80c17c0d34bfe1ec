/* The Dxr2 driver folder's microcode file, whatever it holds: the image
 * itself is the image; the image's start followed by nothing or zero bytes
 * is a cut-off image, and so is nothing else; a file of the image's size
 * with its version text is another copy's image; all else is the board's.
 * Without an image only zero bytes no longer than an image are cut off. */
#include <string.h>

#include <vector>

#include "decoders/dxr2_microcode_steps.h"
#include "fuzz_check.h"

namespace {

const std::vector<unsigned char> &Image()
{
    static std::vector<unsigned char> image;
    if (image.empty()) {
        image.resize(MICROCODE_SIZE);
        unsigned state = 12345;
        for (unsigned char &b : image) {
            state = state * 1103515245u + 12345u;
            b = (unsigned char)(state >> 16) | 1; /* no zero byte: a cut is seen */
        }
        memcpy(image.data() + MICROCODE_VERSION_OFFSET, MICROCODE_VERSION, sizeof MICROCODE_VERSION - 1);
    }
    return image;
}

/* Bytes after the longest common start with the image are all zero. */
bool ImageStartThenZeros(const std::vector<unsigned char> &file, const unsigned char *image, size_t image_size)
{
    size_t at = 0;
    while (image && at < file.size() && at < image_size && file[at] == image[at])
        ++at;
    for (; at < file.size(); ++at)
        if (file[at] != 0)
            return false;
    return true;
}

bool HasVersionText(const std::vector<unsigned char> &file)
{
    return file.size() == MICROCODE_SIZE &&
           memcmp(file.data() + MICROCODE_VERSION_OFFSET, MICROCODE_VERSION, sizeof MICROCODE_VERSION - 1) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in = {data, size};
    const std::vector<unsigned char> &image = Image();
    unsigned form = in.byte() % 4;
    std::vector<unsigned char> file;
    if (form == 0) {
        /* Any bytes. */
        const uint8_t *bytes;
        size_t n = in.take(in.size, &bytes);
        file.assign(bytes, bytes + n);
    } else {
        /* The image cut at a point, then zeros or other bytes, or the whole
         * image with bytes changed. */
        size_t cut = ((size_t)in.word() << 2 | in.byte() % 4) % (MICROCODE_SIZE + 1);
        file.assign(image.begin(), image.begin() + (long)cut);
        if (form == 1)
            file.resize(cut + in.word() % (MICROCODE_SIZE - cut + 2), 0);
        else if (form == 2)
            while (!in.empty() && file.size() < MICROCODE_SIZE + 2)
                file.push_back(in.byte());
        else {
            file = image;
            while (!in.empty()) {
                size_t at = ((size_t)in.word() << 2 | in.byte() % 4) % MICROCODE_SIZE;
                file[at] = in.byte();
            }
        }
    }
    /* The file in a buffer of its own size: a read past it stops the run. */
    std::vector<unsigned char> exact(file);
    MicrocodeKind with = ClassifyMicrocode(exact.data(), exact.size(), image.data(), image.size());
    bool fits = file.size() <= image.size();
    bool cut = fits && ImageStartThenZeros(file, image.data(), image.size());
    if (file == image)
        FUZZ_CHECK(with == MICROCODE_IMAGE);
    else if (cut)
        FUZZ_CHECK(with == MICROCODE_CUT_OFF);
    else
        FUZZ_CHECK(with == (HasVersionText(file) ? MICROCODE_IMAGE : MICROCODE_OTHER));
    if (form == 1)
        FUZZ_CHECK(with == (fits ? MICROCODE_CUT_OFF : MICROCODE_OTHER) || file == image);

    MicrocodeKind without = ClassifyMicrocode(exact.data(), exact.size(), 0, 0);
    bool zeros = file.size() <= MICROCODE_SIZE && ImageStartThenZeros(file, 0, 0);
    FUZZ_CHECK(without == (zeros ? MICROCODE_CUT_OFF : HasVersionText(file) ? MICROCODE_IMAGE : MICROCODE_OTHER));
    return 0;
}
