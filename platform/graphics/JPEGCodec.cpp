#include "graphics/JPEGCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace {

constexpr std::uint8_t kStartOfImage[] = {0xff, 0xd8, 0xff};
// libjpeg's working memory (the whole-image coefficients of a progressive
// file): a damaged header that claims a huge image is refused, not allocated.
constexpr long kMaximumDecoderMemory = 256L * 1024 * 1024;
constexpr unsigned kScaleDenominator = 8;

// libjpeg reports errors through this record. The default handler exits the
// process, so errors jump back to the function that started the work and
// warnings are kept quiet; only running out of data counts, as truncation.
struct ErrorManager {
    jpeg_error_mgr manager; // first: libjpeg's pointer to it is a pointer to the record
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

ErrorManager& errorsOf(j_common_ptr info) {
    return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void jumpOnError(j_common_ptr info) {
    ErrorManager& errors = errorsOf(info);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.jump, 1);
}

void noteMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        errorsOf(info).truncated = true;
    }
}

void installErrorManager(ErrorManager& errors, j_common_ptr info) {
    info->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.emit_message = noteMessage;
    errors.truncated = false;
    errors.message[0] = '\0';
}

// The smallest scale whose output keeps a longer side of at least
// `minimumLongerSide` pixels; the full size when none does or none is asked.
void chooseScale(jpeg_decompress_struct& info, int minimumLongerSide) {
    info.scale_denom = kScaleDenominator;
    unsigned numerator = kScaleDenominator;
    for (unsigned candidate = 1; minimumLongerSide > 0 && candidate < kScaleDenominator; ++candidate) {
        info.scale_num = candidate;
        jpeg_calc_output_dimensions(&info);
        if (std::max(info.output_width, info.output_height) >= static_cast<unsigned>(minimumLongerSide)) {
            numerator = candidate;
            break;
        }
    }
    info.scale_num = numerator;
    jpeg_calc_output_dimensions(&info);
}

// The libjpeg work of a decode. An error jumps back into this frame, so it
// holds nothing that needs destroying; the pixels live in the caller's frame.
bool runDecoder(jpeg_decompress_struct& info, ErrorManager& errors, const JPEGCodec::Bytes& data,
                int minimumLongerSide, std::optional<TKPixelBuffer>& pixels) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaximumDecoderMemory;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.dct_method = JDCT_ISLOW;
    chooseScale(info, minimumLongerSide);
    if (!TKPixelBuffer::isValidPixelSize(info.output_width, info.output_height)) {
        std::snprintf(errors.message, sizeof errors.message, "%u x %u pixels is too large", info.output_width,
                      info.output_height);
        return false;
    }
    pixels.emplace(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->data() + info.output_scanline * pixels->bytesPerRow();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    if (errors.truncated) {
        std::snprintf(errors.message, sizeof errors.message, "the data ends before the image does");
        return false;
    }
    return true;
}

// The libjpeg work of an encode, under the same rule as runDecoder.
bool runEncoder(jpeg_compress_struct& info, ErrorManager& errors, const TKPixelBuffer& pixels, int quality,
                unsigned char** output, unsigned long* outputSize) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = static_cast<JDIMENSION>(pixels.width());
    info.image_height = static_cast<JDIMENSION>(pixels.height());
    info.input_components = TKPixelBuffer::kBytesPerPixel;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<std::uint8_t*>(pixels.data()) + info.next_scanline * pixels.bytesPerRow();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool JPEGCodec::isJPEGData(const Bytes& data) {
    return data.size() >= sizeof kStartOfImage &&
           std::equal(std::begin(kStartOfImage), std::end(kStartOfImage), data.begin());
}

std::variant<TKPixelBuffer, std::string> JPEGCodec::decode(const Bytes& data, int minimumLongerSide) {
    if (!isJPEGData(data)) {
        return std::string("not JPEG data");
    }
    jpeg_decompress_struct info{};
    ErrorManager errors;
    installErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    std::optional<TKPixelBuffer> pixels;
    const bool decoded = runDecoder(info, errors, data, minimumLongerSide, pixels);
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        return fmt::format("JPEG data refused: {}", errors.message);
    }
    return std::move(*pixels);
}

std::variant<JPEGCodec::Bytes, std::string> JPEGCodec::encode(const TKPixelBuffer& pixels, double quality) {
    const double clamped = std::isnan(quality) ? 0 : std::clamp(quality, 0.0, 1.0);
    jpeg_compress_struct info{};
    ErrorManager errors;
    installErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const bool encoded =
        runEncoder(info, errors, pixels, static_cast<int>(std::lround(clamped * 100)), &output, &outputSize);
    jpeg_destroy_compress(&info);
    Bytes bytes;
    if (encoded) {
        bytes.assign(output, output + outputSize);
    }
    std::free(output);
    if (!encoded) {
        return fmt::format("cannot encode JPEG: {}", errors.message);
    }
    return bytes;
}
