# Writes OUTPUT, a C++ source that carries each sound of INPUTS ("|"
# between them) as bytes, found by its file name through
# corvanta::practice::EmbeddedSound (practice/sounds.h).
string(REPLACE "|" ";" inputs "${INPUTS}")
set(arrays "")
set(table "")
foreach(input IN LISTS inputs)
  get_filename_component(name "${input}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" id)
  file(READ "${input}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char ${id}[] = {${bytes}};\n")
  string(APPEND table "      {\"${name}\", {reinterpret_cast<const char*>(${id}), sizeof ${id}}},\n")
endforeach()
file(WRITE ${OUTPUT}.new
     "// Made by embed_sounds.cmake from the sounds of the source.\n"
     "#include <utility>\n\n#include \"practice/sounds.h\"\n\nnamespace corvanta::practice {\n"
     "namespace {\n${arrays}}  // namespace\n\n"
     "std::string_view EmbeddedSound(std::string_view name) {\n"
     "  static const std::pair<std::string_view, std::string_view> kSounds[] = {\n${table}  };\n"
     "  for (const auto& [file, bytes] : kSounds) {\n"
     "    if (file == name) return bytes;\n  }\n  return {};\n}\n\n"
     "}  // namespace corvanta::practice\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
