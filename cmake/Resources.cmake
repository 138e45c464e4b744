# Resource embedding: tavolex_embed_resources(<target> <manifest>) compiles the manifest's
# string tables and files with the resource compiler (tools/rescomp) into one resource
# image and links it into <target>. The image goes in through the assembler's .incbin, so
# even megabytes of images cost no compile time; a generated start-up file registers it with
# the platform layer, so no code needs to know the image's symbols. The compiler writes a
# depfile naming every file the manifest lists: editing one string re-embeds.

# tavolex_compile_resources(<name> <manifest> <image variable>): the custom command that
# writes the image; sets <image variable> to the image's path.
function(tavolex_compile_resources name manifest image_variable)
  cmake_path(ABSOLUTE_PATH manifest BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
             OUTPUT_VARIABLE manifest_path)
  set(image ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources/resources.img)
  add_custom_command(
    OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources
    COMMAND $<TARGET_FILE:rescomp> ${manifest_path} ${image} ${image}.d
    DEPENDS rescomp ${manifest_path}
    DEPFILE ${image}.d
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)
  set(${image_variable} ${image} PARENT_SCOPE)
endfunction()

# An optional third argument names a further image of the same target (a target may carry
# several; each is registered on its own).
function(tavolex_embed_resources target manifest)
  set(name ${target})
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  endif()
  tavolex_compile_resources(${name} ${manifest} image)
  string(MAKE_C_IDENTIFIER "tavolex_resources_${name}" symbol)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources)
  set(assembly ${folder}/ResourceImage.S)
  set(registration ${folder}/RegisterResources.cpp)

  file(GENERATE OUTPUT ${assembly} CONTENT
"// Generated: the resource image of ${target}.
    .section .rodata.${symbol},\"a\"
    .balign 16
    .globl ${symbol}_begin
    .hidden ${symbol}_begin
${symbol}_begin:
    .incbin \"${image}\"
    .globl ${symbol}_end
    .hidden ${symbol}_end
${symbol}_end:
    .section .note.GNU-stack,\"\",@progbits
")
  file(GENERATE OUTPUT ${registration} CONTENT
"// Generated: registers the resource image of ${target} before main runs.
#include \"platform/win/Resources.h\"

extern \"C\" const unsigned char ${symbol}_begin[];
extern \"C\" const unsigned char ${symbol}_end[];

namespace {
[[maybe_unused]] const bool registered =
    platform::RegisterResourceImage(${symbol}_begin, static_cast<std::size_t>(${symbol}_end - ${symbol}_begin));
}
")
  set_source_files_properties(${assembly} TARGET_DIRECTORY ${target} PROPERTIES
                              LANGUAGE ASM OBJECT_DEPENDS ${image})
  # Each image registers itself through the same file-local name: compiled on its own, never
  # in a batch with another image's registration (Unity.cmake).
  set_source_files_properties(${registration} TARGET_DIRECTORY ${target} PROPERTIES
                              SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${assembly} ${registration})
endfunction()
