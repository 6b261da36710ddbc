/*
 * Declares the table of embedded picture files, each with its name, bytes and length.
 */
#pragma once

#include <cstddef>

namespace corvanta::forms {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

extern const EmbeddedFile kEmbeddedPictures[];
extern const std::size_t kEmbeddedPictureCount;

}  // namespace corvanta::forms
