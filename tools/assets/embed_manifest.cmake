# Writes OUT: a C++ file that holds the manifest IN as a string, so the tool
# carries its own manifest and is rebuilt whenever the manifest changes.
file(READ "${IN}" text)
file(WRITE "${OUT}" "#include \"manifest.h\"\nconst char* BuiltInManifest() {\n    return R\"VANTREL_MANIFEST(${text})VANTREL_MANIFEST\";\n}\n")
