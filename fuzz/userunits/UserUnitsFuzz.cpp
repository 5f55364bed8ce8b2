// Feeds arbitrary bytes as a user-units file to CUserUnits::Load; a list that
// loads must save and load again to the same entries.
#include "physical/CUserUnits.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/ui/MessageBoxService.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "../support/ScratchFolder.h"
#include <fstream>

namespace {

// Every message box shown through the service is answered at once with 1 and nothing is displayed,
// so Load and Save never wait for a user.
class SilentBoxes : public zb::MessageBoxService {
public:
    int Show(std::string_view, std::string_view, unsigned) override { return 1; }
};

const std::filesystem::path& Folder()
{
    return zb::fuzz::Scratch();
}

// Compares the count, then each entry in order by name, flags, category, factor and offset. A
// factor or offset that is NaN in both lists counts as equal, since x != x holds only for NaN, so
// a NaN that round-trips is not a mismatch.
bool SameEntries(const CUserUnits& a, const CUserUnits& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int32_t k = 0; k < a.GetCount(); ++k) {
        const UserUnit x = a.GetAt(k);
        const UserUnit y = b.GetAt(k);
        const bool sameNumbers = (x.factor == y.factor || (x.factor != x.factor && y.factor != y.factor)) &&
            (x.offset == y.offset || (x.offset != x.offset && y.offset != y.offset));
        if (x.name != y.name || x.flags != y.flags || x.category != y.category || !sameNumbers)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentBoxes boxes;
    // Static, so the override is set on the first input and stays in place for the whole process.
    static const auto guard = zb::SetMessageBoxService(boxes);
    const auto input = Folder() / "input.xml";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CUserUnits units;
    // Only a result of 1 counts as loaded; any other result means the input was refused, which is
    // not a finding.
    if (units.Load(input.string()) != 1)
        return 0;
    const auto saved = Folder() / "saved.xml";
    if (units.Save(saved.string()) != 1)
        std::abort();
    CUserUnits again;
    // Reads the saved file back and requires the same entries, which checks that Save writes what
    // Load reads.
    if (again.Load(saved.string()) != 1 || !SameEntries(units, again))
        std::abort();
    return 0;
}
