# Joins text files (INPUTS, "|" between them: the page script's parts, a
# page's template) into one text (JOINED) and writes it into a C++ source
# (OUTPUT) as the text of corvanta::practice::FUNCTION() (PageScriptText by
# default), declared in HEADER (practice/script.h), so that the program
# carries it. Each part is a string literal of its own: compilers need not
# take one longer than 64 KiB, and the whole script is longer.
if(NOT FUNCTION)
  set(FUNCTION PageScriptText)
endif()
if(NOT HEADER)
  set(HEADER practice/script.h)
endif()
string(REPLACE "|" ";" inputs "${INPUTS}")
set(content "")
set(literals "")
foreach(input IN LISTS inputs)
  file(READ ${input} part)
  string(APPEND content "${part}")
  string(APPEND literals "    R\"courseware(${part})courseware\",\n")
endforeach()
file(WRITE ${JOINED}.new "${content}")
file(COPY_FILE ${JOINED}.new ${JOINED} ONLY_IF_DIFFERENT)
file(REMOVE ${JOINED}.new)
file(WRITE ${OUTPUT}.new
     "// Made by embed_text.cmake from text files of the source.\n"
     "#include <string>\n\n#include \"${HEADER}\"\n\nnamespace corvanta::practice {\n\n"
     "const char* ${FUNCTION}() {\n  static const char* const kParts[] = {\n${literals}  };\n"
     "  static const std::string text = [] {\n    std::string joined;\n"
     "    for (const char* part : kParts) joined += part;\n    return joined;\n  }();\n"
     "  return text.c_str();\n}\n\n"
     "}  // namespace corvanta::practice\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
