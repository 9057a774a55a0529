# Refuses an include that breaks the plug-in's layering.
#   cmake -DSOURCE_DIR=<tree> [-DSTAMP=<file>] -P CheckLayers.cmake
# Every header and source of the plug-in's folders is read; the run fails with
# one line per offending include, naming the file, its line and the include.
# On success the stamp file, if given, is touched. The build includes this
# file with VLMR_LAYER_RULES_ONLY set, to read the lists below and no more.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The plug-in's layers, bottom first: a file may include from its own layer
# and the layers below it only.
set(VLMR_LAYERS resources frame engine job ui app)

# The frame's headers the engine may include: the frame's seams, none of
# which brings in a window type.
set(VLMR_ENGINE_FRAME_SEAMS ResultCodes.h SettingsData.h Cancellation.h ErrorBox.h DebugTrace.h UnicodeText.h)

# The plug-in reaches the platform only by the real platform's header names:
# the host SDK's (platform/sdk) and the system's (platform/system).
set(VLMR_PLATFORM_NAME_FOLDERS platform/sdk platform/system)

if(VLMR_LAYER_RULES_ONLY)
  return()
endif()
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: SOURCE_DIR is not set")
endif()

# The line of `text` at which `needle` first appears, 1-based.
function(vlmr_line_of text needle out)
  string(FIND "${text}" "${needle}" at)
  set(line 1)
  if(at GREATER 0)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR line "${count} + 1")
  endif()
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# Why the include `name` (written with `bracket`, " or <) may not stand in a
# file of `layer`; empty when it may.
function(vlmr_include_fault layer bracket name out)
  set(fault "")
  list(FIND VLMR_LAYERS ${layer} own)
  string(REGEX MATCH "^[^/]+" root "${name}")
  list(FIND VLMR_LAYERS "${root}" target)
  set(platform FALSE)
  if(NOT name MATCHES "/")
    foreach(folder ${VLMR_PLATFORM_NAME_FOLDERS})
      if(EXISTS "${SOURCE_DIR}/${folder}/${name}")
        set(platform TRUE)
      endif()
    endforeach()
  endif()
  if(name MATCHES "(^|/)\\.\\.(/|$)")
    set(fault "a relative path out of its folder")
  elseif(NOT target EQUAL -1 AND NOT name STREQUAL root)
    if(target GREATER own)
      set(fault "an upward include: ${layer} is below ${root}")
    elseif(layer STREQUAL "engine" AND root STREQUAL "frame")
      get_filename_component(header "${name}" NAME)
      if(NOT name STREQUAL "frame/${header}" OR NOT header IN_LIST VLMR_ENGINE_FRAME_SEAMS)
        set(fault "the engine reaches the frame only through its seams (${VLMR_ENGINE_FRAME_SEAMS})")
      endif()
    endif()
  elseif(platform)
  elseif(bracket STREQUAL "\"")
    set(fault "neither a plug-in layer's header nor a real platform header name")
  elseif(name MATCHES "^(base|ge|db|ed|win|dxf|rc|module)/" AND EXISTS "${SOURCE_DIR}/platform/${name}")
    set(fault "a stand-in's own header, not the real platform's name")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(layer ${VLMR_LAYERS})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp" "${SOURCE_DIR}/${layer}/*.cpp")
  list(SORT files)
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    if(NOT includes)
      continue()
    endif()
    file(READ "${file}" text)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    foreach(directive ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1" bracket "${directive}")
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\2" name "${directive}")
      vlmr_include_fault(${layer} "${bracket}" "${name}" fault)
      if(fault)
        string(STRIP "${directive}" directive)
        vlmr_line_of("${text}" "${directive}" line)
        string(APPEND faults "  ${shown}:${line}: ${directive}: ${fault}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN VLMR_LAYERS " < " layers)
  list(JOIN VLMR_PLATFORM_NAME_FOLDERS " " folders)
  message(FATAL_ERROR "The plug-in's layering is broken:\n${faults}"
    "  (layers: ${layers}; platform header names: those in ${folders})")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
