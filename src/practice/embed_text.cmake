# Writes the page script (INPUT) into a C++ source (OUTPUT) as the text of
# corvanta::practice::PageScriptText(), so that the program carries it.
file(READ ${INPUT} content)
file(WRITE ${OUTPUT}.new
     "// Made by embed_text.cmake from ${INPUT}.\n"
     "#include \"practice/script.h\"\n\nnamespace corvanta::practice {\n\n"
     "const char* PageScriptText() {\n  return R\"courseware(${content})courseware\";\n}\n\n"
     "}  // namespace corvanta::practice\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
