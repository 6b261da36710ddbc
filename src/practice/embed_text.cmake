# Joins the page script's parts (INPUTS, "|" between them) into one script
# (JOINED) and writes it into a C++ source (OUTPUT) as the text of
# corvanta::practice::PageScriptText(), so that the program carries it.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(content "")
foreach(input IN LISTS inputs)
  file(READ ${input} part)
  string(APPEND content "${part}")
endforeach()
file(WRITE ${JOINED}.new "${content}")
file(COPY_FILE ${JOINED}.new ${JOINED} ONLY_IF_DIFFERENT)
file(REMOVE ${JOINED}.new)
file(WRITE ${OUTPUT}.new
     "// Made by embed_text.cmake from the page script's parts.\n"
     "#include \"practice/script.h\"\n\nnamespace corvanta::practice {\n\n"
     "const char* PageScriptText() {\n  return R\"courseware(${content})courseware\";\n}\n\n"
     "}  // namespace corvanta::practice\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
