/*
 * Encodes mono samples to Ogg Vorbis in memory, decodes such files back to mono, and writes bytes
 * to disk. encodeVorbis() drives a VorbisEncoder through start, feed for each chunk and finish, in
 * that order; the pages collect in a string that finish hands over. Encoding touches no file, as
 * writeFileAtomically() is a separate step for the caller. Failures come back as false with a text
 * in `error`.
 */
#include "vorbis_io.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sound {

namespace {

constexpr int kEncodeChunk = 1024;  // samples handed to the encoder at a time
constexpr int kDecodeChunk = 4096;
constexpr double kMinQuality = -0.1;
constexpr double kMaxQuality = 1.0;

// Owns the encoder's C structures so every exit path frees them.
class VorbisEncoder {
 public:
  // Set up here so that the destructor can clear both even when start() fails or is never called.
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~VorbisEncoder() {
    // Freed in reverse order of setup, the dsp state before the info it points to.
    if (streamReady_) ogg_stream_clear(&stream_);
    if (analysisReady_) {
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  // Call once, before feed(). On a refused quality both ready flags stay false, so the destructor
  // skips what was never set up.
  bool start(const EncodeOptions& options, std::string& error) {
    const int result = vorbis_encode_init_vbr(&info_, 1, kSampleRate, static_cast<float>(options.quality));
    if (result != 0) {
      error = "the Vorbis encoder refuses quality " + std::to_string(options.quality) + " (code " +
              std::to_string(result) + ")";
      return false;
    }
    if (!options.title.empty()) vorbis_comment_add_tag(&comment_, "TITLE", options.title.c_str());
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    analysisReady_ = true;
    ogg_stream_init(&stream_, static_cast<int>(options.serial));
    streamReady_ = true;

    ogg_packet identification, comments, codebooks;
    // The three headers must be the first packets of the stream, in this order.
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // Audio starts on a fresh page, as the Ogg Vorbis mapping asks.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) appendPage(page);
    return true;
  }

  // `count` must be above 0, since a count of 0 tells libvorbis that the stream ends.
  void feed(const float* samples, int count) {
    float** buffer = vorbis_analysis_buffer(&dsp_, count);
    std::copy(samples, samples + count, buffer[0]);
    vorbis_analysis_wrote(&dsp_, count);
    drain();
  }

  // Call once, last: the samples still inside the encoder come out and `bytes_` is moved away.
  std::string finish() {
    vorbis_analysis_wrote(&dsp_, 0);
    drain();
    return std::move(bytes_);
  }

 private:
  // The page points into memory that the Ogg stream reuses in later calls, so its bytes are copied
  // at once.
  void appendPage(const ogg_page& page) {
    bytes_.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    bytes_.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  }

  // Takes each block that is ready through analysis and bitrate management to packets, and packets
  // to pages. With too few samples for a block, they wait in the encoder until more are fed.
  void drain() {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page) != 0) appendPage(page);
      }
    }
    // Before the end a part-filled page waits for later packets; flushing on every call would cut
    // many small pages.
    if (ogg_stream_eos(&stream_) == 0) return;
    while (ogg_stream_flush(&stream_, &page) != 0) appendPage(page);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  bool analysisReady_ = false;
  bool streamReady_ = false;
  std::string bytes_;
};

std::string decodeProblem(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
    case OV_EBADHEADER: return "broken Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EREAD: return "read error";
    case OV_EFAULT: return "decoder fault";
    case OV_HOLE: return "data missing or damaged";
    case OV_EBADLINK: return "damaged stream link";
    default: return "cannot decode (code " + std::to_string(code) + ")";
  }
}

}  // namespace

bool encodeVorbis(const Samples& samples, const EncodeOptions& options, std::string& bytes,
                  std::string& error) {
  // libvorbis quietly clamps qualities out of its range; we would rather know.
  if (!(options.quality >= kMinQuality && options.quality <= kMaxQuality)) {
    // The negated range test also catches NaN, which fails both comparisons.
    error = "Vorbis quality " + std::to_string(options.quality) + " is outside -0.1 .. 1.0";
    return false;
  }
  VorbisEncoder encoder;
  if (!encoder.start(options, error)) return false;
  for (std::size_t at = 0; at < samples.size(); at += kEncodeChunk) {
    // 2500 samples go in as 1024, 1024 and 452.
    const auto count = static_cast<int>(std::min<std::size_t>(kEncodeChunk, samples.size() - at));
    encoder.feed(samples.data() + at, count);
  }
  bytes = encoder.finish();
  return true;
}

bool decodeVorbisFile(const std::string& path, DecodedSound& out, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  OggVorbis_File vf;
  // On success ov_open_callbacks owns the FILE and ov_clear closes it.
  const int opened = ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT);
  if (opened != 0) {
    // After a failed open the FILE is still ours to close.
    std::fclose(file);
    error = path + ": " + decodeProblem(opened);
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  // Reset only after a successful open; a later read error leaves the samples decoded so far in
  // `out`.
  out = DecodedSound{};
  out.sampleRate = static_cast<int>(info->rate);
  out.channels = info->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long got = ov_read_float(&vf, &pcm, kDecodeChunk, &section);
    if (got == 0) break;
    if (got < 0) {
      ov_clear(&vf);
      error = path + ": " + decodeProblem(static_cast<int>(got));
      return false;
    }
    for (long i = 0; i < got; ++i) {
      float sum = 0.0f;
      for (int c = 0; c < out.channels; ++c) sum += pcm[c][i];
      out.samples.push_back(sum / static_cast<float>(out.channels));
    }
  }
  ov_clear(&vf);
  return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  // Next to the target, so that the rename normally stays within one file system.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = temporary + ": cannot create (" + std::strerror(errno) + ")";
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing writes out buffered bytes, so a full disk may show only here. It also runs after a
  // failed write, so the handle does not leak.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    error = temporary + ": cannot write";
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The message is built before remove(), which may change errno.
    error = path + ": cannot replace (" + std::strerror(errno) + ")";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace sound
