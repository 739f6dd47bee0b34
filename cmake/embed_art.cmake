# Writes the picture table: every SVG file under ART_DIR (listed one per line in LIST) as a
# row of name, text and viewBox size. Run by the build (cmake -P) whenever a file changes.
#   cmake -DART_DIR=... -DLIST=... -DOUT=... -P embed_art.cmake
file(STRINGS "${LIST}" files)
list(SORT files)
set(rows "")
set(texts "")
set(count 0)
set(textsLength 0)
foreach(f ${files})
  file(RELATIVE_PATH rel "${ART_DIR}" "${f}")
  string(REGEX REPLACE "\\.svg$" "" name "${rel}")
  if(NOT name MATCHES "^[a-z0-9][a-z0-9_/-]*$")
    message(FATAL_ERROR "${rel}: picture names are lower-case letters, digits, - and _ in folders")
  endif()
  file(READ "${f}" text)
  # Comments and the XML declaration are not drawn; runs of white space are one space.
  foreach(pair "<!--;-->" "<?;?>")
    list(GET pair 0 open)
    list(GET pair 1 close)
    while(1)
      string(FIND "${text}" "${open}" a)
      if(a EQUAL -1)
        break()
      endif()
      string(SUBSTRING "${text}" ${a} -1 tail)
      string(FIND "${tail}" "${close}" b)
      if(b EQUAL -1)
        message(FATAL_ERROR "${rel}: '${open}' is never closed")
      endif()
      string(LENGTH "${close}" cl)
      math(EXPR b "${b} + ${cl}")
      string(SUBSTRING "${text}" 0 ${a} head)
      string(SUBSTRING "${tail}" ${b} -1 tail)
      set(text "${head}${tail}")
    endwhile()
  endforeach()
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(REGEX REPLACE "> <" "><" text "${text}")
  string(STRIP "${text}" text)
  # The table reads the size from the first viewBox, so that one must be the root's.
  string(FIND "${text}" "viewBox=\"" box)
  if(box EQUAL -1)
    set(box 0)
  endif()
  string(SUBSTRING "${text}" ${box} -1 boxed)
  if(NOT boxed MATCHES "^viewBox=\"0 0 [0-9]+ [0-9]+\"")
    message(FATAL_ERROR "${rel}: the root <svg> needs viewBox=\"0 0 W H\" (whole stage pixels)")
  endif()
  string(FIND "${text}" ")svg\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${rel}: holds the text )svg\" which ends the embedded string")
  endif()
  # Each text ends at its only </svg>: that is how the table finds where the next begins.
  string(FIND "${text}" "</svg>" close)
  string(LENGTH "${text}" textLength)
  math(EXPR close "${close} + 6")
  if(NOT close EQUAL textLength)
    message(FATAL_ERROR "${rel}: </svg> must come once, at the end")
  endif()
  string(APPEND texts "    R\"svg(${text})svg\"\n")
  string(APPEND rows "    \"${name}\",\n")
  math(EXPR count "${count} + 1")
  math(EXPR textsLength "${textsLength} + ${textLength}")
endforeach()
set(table "")
if(count GREATER 0)
  set(table "// Every text, one after the other, each ending at its </svg>, and the names in the same
// order: no addresses, lengths or sizes, which compress badly; the table finds them when it is
// first used.
constexpr char kTexts[] =\n${texts};
static_assert(sizeof kTexts - 1 == ${textsLength});
constexpr const char* kNames[] = {\n${rows}};\n")
else()
  set(table "constexpr char kTexts[] = \"\";
constexpr std::span<const char* const> kNames;\n")
endif()
file(WRITE "${OUT}.tmp" "// Made by cmake/embed_art.cmake from game/content/art/: do not edit.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include \"game/content/art.h\"

namespace game::art {

namespace {
${table}
// A number of the viewBox at `at`, whole stage pixels (cmake/embed_art.cmake checks them), and
// `at` past it and the space or quote after it.
float sizeAt(std::string_view svg, size_t& at) {
    int v = 0;
    for (; svg[at] >= '0' && svg[at] <= '9'; ++at) v = v * 10 + (svg[at] - '0');
    ++at;
    return static_cast<float>(v);
}
}  // namespace

const plat::PictureBook& pictures() {
    static const plat::PictureTable book = [] {
        std::vector<plat::PictureFile> files;
        constexpr std::string_view kEnd = \"</svg>\", kBox = \"viewBox=\\\"0 0 \";
        std::string_view texts(kTexts, sizeof kTexts - 1);
        for (const char* name : kNames) {
            const std::string_view svg = texts.substr(0, texts.find(kEnd) + kEnd.size());
            size_t at = svg.find(kBox) + kBox.size();
            const float w = sizeAt(svg, at);
            files.push_back({name, svg, w, sizeAt(svg, at)});
            texts.remove_prefix(svg.size());
        }
        return plat::PictureTable(files);
    }();
    return book;
}

}  // namespace game::art
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
