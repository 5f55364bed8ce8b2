/* The file version of the binary this is linked into: an ELF note of owner
   "Zentrobalt", type 1, holding major, minor, build and revision as four
   16-bit numbers (read back by framework/FileVersion). */
#include <stdint.h>

struct zb_version_note {
    uint32_t name_size;
    uint32_t desc_size;
    uint32_t type;
    char name[12];
    uint16_t version[4];
};

__attribute__((used, section(".note.zentrobalt.version"),
               aligned(4))) static const struct zb_version_note zb_file_version_note = {
    11, 8, 1, "Zentrobalt", {ZB_NOTE_MAJOR, ZB_NOTE_MINOR, ZB_NOTE_BUILD, ZB_NOTE_REVISION}};
