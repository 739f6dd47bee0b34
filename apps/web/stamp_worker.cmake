# Writes OUT/sw.js from the template with a digest of the files it keeps.
set(digest "")
foreach(f index.html escape.js escape.wasm manifest.webmanifest)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND digest ${h})
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 ESCAPE_WEB_VERSION)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
