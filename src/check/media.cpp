#include "check/media.h"

#include <algorithm>
#include <set>
#include <vector>

namespace corvanta::check {
namespace {

std::uint64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

bool HasAt(std::string_view bytes, std::size_t at, std::string_view magic) {
  return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
}

// A box of an MP4 or QuickTime file: where its contents start and end.
struct Box {
  std::string type;
  std::uint64_t body = 0;
  std::uint64_t end = 0;
};

// The box at `at` of `bytes`, when one fits before `limit`.
bool BoxAt(std::string_view bytes, std::uint64_t at, std::uint64_t limit, Box& box) {
  if (at + 8 > limit || at + 8 > bytes.size()) return false;
  std::uint64_t size = BigEndian(bytes, at, 4);
  box.type = std::string(bytes.substr(at + 4, 4));
  std::uint64_t header = 8;
  if (size == 1) {
    if (at + 16 > bytes.size()) return false;
    size = BigEndian(bytes, at + 8, 8);
    header = 16;
  } else if (size == 0) {
    size = limit - at;  // to the end
  }
  if (size < header || at + size > limit) return false;
  box.body = at + header;
  box.end = at + size;
  return true;
}

// The sample entry types (codecs) of every track in a moov box's bytes.
void CollectCodecs(std::string_view moov, std::uint64_t from, std::uint64_t to, int depth,
                   std::set<std::string>& codecs) {
  Box box;
  for (std::uint64_t at = from; depth < 8 && BoxAt(moov, at, to, box); at = box.end) {
    if (box.type == "trak" || box.type == "mdia" || box.type == "minf" || box.type == "stbl") {
      CollectCodecs(moov, box.body, box.end, depth + 1, codecs);
    } else if (box.type == "stsd" && box.body + 8 <= box.end) {
      const std::uint64_t entries = BigEndian(moov, box.body + 4, 4);
      Box entry;
      std::uint64_t e = box.body + 8;
      for (std::uint64_t i = 0; i < entries && i < 16 && BoxAt(moov, e, box.end, entry); ++i) {
        codecs.insert(entry.type);
        e = entry.end;
      }
    }
  }
}

// The movie's length from its header (mvhd), when it has one.
std::optional<double> MovieSeconds(std::string_view moov) {
  Box box;
  for (std::uint64_t at = 0; BoxAt(moov, at, moov.size(), box); at = box.end) {
    if (box.type != "mvhd" || box.body + 4 > box.end) continue;
    const bool wide = moov[box.body] == 1;  // version 1: 64-bit times
    const std::uint64_t scaleAt = box.body + (wide ? 20 : 12);
    const std::size_t width = wide ? 8 : 4;
    if (scaleAt + 4 + width > box.end) return std::nullopt;
    const std::uint64_t scale = BigEndian(moov, scaleAt, 4);
    const std::uint64_t duration = BigEndian(moov, scaleAt + 4, width);
    // All ones: a length not known.
    if (scale == 0 || duration == (wide ? ~0ull : 0xffffffffull)) return std::nullopt;
    return static_cast<double>(duration) / static_cast<double>(scale);
  }
  return std::nullopt;
}

// Where a track's codec plays: {Linux, Windows}.
struct Engines {
  bool onLinux = false;
  bool onWindows = false;
};

Engines CodecEngines(const std::string& codec) {
  static const std::set<std::string> everywhere = {"avc1", "avc3", "mp4a", ".mp3"};
  // GStreamer's decoders (libav among them) play these; Internet Explorer's
  // engine does not.
  static const std::set<std::string> linuxOnly = {"hvc1", "hev1", "mp4v", "av01", "vp09",
                                                  "Opus", "ac-3", "ec-3", "fLaC"};
  if (everywhere.contains(codec)) return {true, true};
  if (linuxOnly.contains(codec)) return {true, false};
  // Sorenson, Animation, Photo-JPEG, Cinepak, ProRes, IMA, QDesign and the
  // like: QuickTime's own codecs, which no page view plays.
  return {false, false};
}

MediaFormat Media(std::string name, bool onLinux, bool onWindows) {
  return {std::move(name), Playback::kMedia, onLinux, onWindows, std::nullopt};
}

MediaFormat IsoMedia(const ReadAt& read, std::uint64_t fileSize, std::string_view head) {
  const std::string brand(head.substr(8, 4));
  if (brand == "avif" || brand == "avis" || brand == "heic" || brand == "mif1") {
    return {"image (" + brand + ")", Playback::kNotMedia};
  }
  const bool quickTime = brand == "qt  ";
  const std::string container = quickTime ? "QuickTime (MOV)" : "MP4";
  // The movie box may stand at the end; the boxes before it are skipped by
  // their sizes.
  std::string moov;
  std::uint64_t at = 0;
  for (int boxes = 0; boxes < 64 && at + 16 <= fileSize; ++boxes) {
    const std::string header = read(at, 16);
    Box box;
    if (!BoxAt(header, 0, fileSize - at, box)) break;
    if (box.type == "moov") {
      const std::uint64_t size = box.end - box.body;
      if (size > (64u << 20)) break;
      moov = read(at + box.body, static_cast<std::size_t>(size));
      break;
    }
    at += box.end;
  }
  std::set<std::string> codecs;
  CollectCodecs(moov, 0, moov.size(), 0, codecs);
  // Text and timecode tracks play nowhere and stop nothing from playing.
  for (const char* quiet : {"tx3g", "text", "tmcd"}) codecs.erase(quiet);
  if (codecs.empty()) return {container + ", tracks unreadable", Playback::kUnknown};
  // Internet Explorer's engine plays MP4 files, not QuickTime movies.
  Engines all{true, !quickTime};
  std::string names;
  for (const std::string& codec : codecs) {
    const Engines e = CodecEngines(codec);
    all.onLinux = all.onLinux && e.onLinux;
    all.onWindows = all.onWindows && e.onWindows;
    names += (names.empty() ? "" : ", ") + codec;
  }
  MediaFormat format = Media(container + " (" + names + ")", all.onLinux, all.onWindows);
  format.seconds = MovieSeconds(moov);
  return format;
}

}  // namespace

MediaFormat SniffMedia(const ReadAt& read, std::uint64_t fileSize) {
  const std::string head = read(0, 64);
  const auto at = [&head](std::size_t offset, std::string_view magic) {
    return HasAt(head, offset, magic);
  };
  if (at(0, std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                             16))) {
    return Media("Windows Media (ASF: WMV or WMA)", false, false);
  }
  if (at(0, "FWS") || at(0, "CWS") || at(0, "ZWS")) return Media("Flash (SWF)", false, false);
  if (at(0, "FLV\x01")) return Media("Flash video (FLV)", false, false);
  if (at(0, ".RMF")) return Media("RealMedia", false, false);
  if (at(0, "RIFF") && at(8, "AVI ")) return Media("AVI", false, false);
  if (at(0, "RIFF") && at(8, "WAVE")) return Media("WAV", true, false);
  if (at(0, "RIFF") && at(8, "WEBP")) return {"image (WebP)", Playback::kNotMedia};
  if (at(4, "ftyp")) return IsoMedia(read, fileSize, head);
  if (at(4, "moov") || at(4, "mdat") || at(4, "wide") || at(4, "free")) {
    // An old QuickTime file, from before file type boxes.
    return IsoMedia(read, fileSize, std::string(head.substr(0, 8)) + "qt  ");
  }
  if (at(0, "\x1A\x45\xDF\xA3")) {
    return Media(head.find("webm") != std::string::npos ? "WebM" : "Matroska (MKV)", true, false);
  }
  if (at(0, "OggS")) return Media("Ogg", true, false);
  if (at(0, std::string_view("\x00\x00\x01\xBA", 4)) ||
      at(0, std::string_view("\x00\x00\x01\xB3", 4))) {
    return Media("MPEG-1/2 video", false, false);
  }
  if (head.size() >= 1 && head[0] == 0x47 && fileSize > 188) {
    const std::string next = read(188, 1);
    if (!next.empty() && next[0] == 0x47) return Media("MPEG transport stream", true, false);
  }
  if (at(0, "ID3")) return Media("MP3", true, true);
  if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF) {
    const auto b = static_cast<unsigned char>(head[1]);
    if ((b & 0xF6) == 0xF0) return Media("AAC (ADTS)", true, false);
    if ((b & 0xE0) == 0xE0 && (b & 0x06) == 0x02) return Media("MP3", true, true);
    if (b == 0xD8) return {"image (JPEG)", Playback::kNotMedia};
  }
  if (at(0, "\x89PNG")) return {"image (PNG)", Playback::kNotMedia};
  if (at(0, "GIF8")) return {"image (GIF)", Playback::kNotMedia};
  if (at(0, "BM")) return {"image (BMP)", Playback::kNotMedia};
  return {"unknown format", Playback::kUnknown};
}

}  // namespace corvanta::check
