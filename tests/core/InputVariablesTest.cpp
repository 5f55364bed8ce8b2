/*
 * Tests zb::InputVariables::Set, which takes a named input as a Variant, converts and checks it,
 * and writes it into an ApplicationData. Every table-driven test resets the data, sets one name,
 * and checks both the HRESULT and the field the name targets. The fixture builds a new
 * InputVariables for each call over its data, a language list and a logger. As a result, only the
 * ApplicationData carries anything from one call to the next.
 */
#include "core/server/InputVariables.h"
#include "common/logging/TraceLogger.h"
#include "core/contract/CoreInputs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The languages the Language input may take unless a test passes its own list.
const std::vector<LanguageRecord> kLanguages = {{"en", "English"}, {"de", "Deutsch"}};

class InputVariablesTest : public ::testing::Test {
protected:
    HRESULT Set(const char* name, const Variant& value, const std::vector<LanguageRecord>& languages = kLanguages)
    {
        return zb::InputVariables(data, languages, logger).Set(name, value);
    }

    ApplicationData data;
    TraceLogger logger;
};

// field points at the double member a case checks. isLiquid is set before the call because some
// checks depend on it.
struct NumberCase {
    const char* name;
    Variant value;
    int32_t isLiquid;
    HRESULT answer;
    double ApplicationData::*field;
    double stored;
};

TEST_F(InputVariablesTest, NumbersAreReadAsDoublesCheckedAndStored)
{
    // Setting "rho" stores both rhoB and rho. A RoSh of 1.0 is stored as 1.00001 for liquids and
    // gases alike. A zero RoSh or MolecularWeight is refused only when IsLiquid is 0, but a zero
    // kappa, QFactor or VelocityFactor is refused even for a liquid. A negative PressureDropFactor
    // is refused, yet the case expects -1 to be stored.
    const NumberCase cases[] = {
        {"Qmax", Variant::R8(1000.0), 1, S_OK, &ApplicationData::Qmax, 1000.0},
        {"Qmax", Variant::I4(7), 1, S_OK, &ApplicationData::Qmax, 7.0},  // coerced, not reinterpreted
        {"Qmax", Variant::Bstr("1500.5"), 1, S_OK, &ApplicationData::Qmax, 1500.5},
        {"Qmax", Variant::Bstr("abc"), 1, E_FAIL, &ApplicationData::Qmax, 0.0},  // unreadable: not stored
        {"Qmax", Variant::Bytes({1, 2, 3, 4, 5, 6, 7, 8}), 1, E_FAIL, &ApplicationData::Qmax, 0.0},
        {"QmaxTransformed", Variant::R8(12.5), 1, S_OK, &ApplicationData::QmaxTransformed, 12.5},
        {"rho", Variant::R8(0.8), 1, S_OK, &ApplicationData::rhoB, 0.8},
        {"rho", Variant::R8(0.8), 1, S_OK, &ApplicationData::rho, 0.8},
        {"eta", Variant::R8(1.002), 1, S_OK, &ApplicationData::eta, 1.002},
        {"p", Variant::R8(10.0), 1, S_OK, &ApplicationData::p, 10.0},
        {"T", Variant::R8(-20.0), 1, S_OK, &ApplicationData::T, -20.0},
        {"RoSh", Variant::R8(1.0), 1, S_OK, &ApplicationData::RoSh, 1.00001},
        {"RoSh", Variant::R8(1.0), 0, S_OK, &ApplicationData::RoSh, 1.00001},
        {"RoSh", Variant::R8(0.0), 1, S_OK, &ApplicationData::RoSh, 0.0},
        {"RoSh", Variant::R8(0.0), 0, E_FAIL, &ApplicationData::RoSh, 0.0},
        {"RoSh", Variant::R8(1.4), 0, S_OK, &ApplicationData::RoSh, 1.4},
        {"MolecularWeight", Variant::R8(0.0), 0, E_FAIL, &ApplicationData::MolecularWeight, 0.0},
        {"MolecularWeight", Variant::R8(0.0), 1, S_OK, &ApplicationData::MolecularWeight, 0.0},
        {"MolecularWeight", Variant::R8(28.96), 0, S_OK, &ApplicationData::MolecularWeight, 28.96},
        {"kappa", Variant::R8(0.0), 1, E_FAIL, &ApplicationData::kappa, 0.0},
        {"kappa", Variant::R8(0.98), 0, S_OK, &ApplicationData::kappa, 0.98},
        {"QFactor", Variant::R8(0.0), 1, E_FAIL, &ApplicationData::QFactor, 0.0},
        {"QFactor", Variant::R8(3.6), 1, S_OK, &ApplicationData::QFactor, 3.6},
        {"PressureDropFactor", Variant::R8(-1.0), 1, E_FAIL, &ApplicationData::PressureDropFactor, -1.0},
        {"PressureDropFactor", Variant::R8(0.001), 1, S_OK, &ApplicationData::PressureDropFactor, 0.001},
        {"VelocityFactor", Variant::R8(0.0), 1, E_FAIL, &ApplicationData::VelocityFactor, 0.0},
        {"VelocityFactor", Variant::R8(0.3048), 1, S_OK, &ApplicationData::VelocityFactor, 0.3048},
    };
    for (const NumberCase& c : cases) {
        // Reset before each case, so a value stored by an earlier case cannot satisfy this one.
        data = ApplicationData();
        data.IsLiquid = c.isLiquid;
        EXPECT_EQ(Set(c.name, c.value), c.answer) << c.name;
        EXPECT_EQ(data.*c.field, c.stored) << c.name;
    }
}

struct IntegerCase {
    const char* name;
    Variant value;
    HRESULT answer;
    int32_t ApplicationData::*field;
    int32_t stored;
};

TEST_F(InputVariablesTest, FlagsAndIntegersAreCoercedToTheirTypes)
{
    // Booleans are stored as 0 or -1, so true and I4(1) both give -1. The double 480.4 is stored
    // as 480. A value of 1e12 does not fit an int32_t and leaves the default of 200. ImageQuality
    // must lie from 1 to 100; 0 and 101 are refused with E_INVALIDARG and leave the default of 75.
    const IntegerCase cases[] = {
        {"IsLiquid", Variant::Bool(false), S_OK, &ApplicationData::IsLiquid, 0},
        {"IsLiquid", Variant::Bool(true), S_OK, &ApplicationData::IsLiquid, -1},  // sign-extended
        {"IsLiquid", Variant::I4(1), S_OK, &ApplicationData::IsLiquid, -1},
        {"IsVolumeFlow", Variant::Bool(true), S_OK, &ApplicationData::IsVolumeFlow, -1},
        {"IsStandardVolumeFlow", Variant::Bool(true), S_OK, &ApplicationData::IsStandardVolumeFlow, -1},
        {"IsRhoStandard", Variant::Bool(false), S_OK, &ApplicationData::IsRhoStandard, 0},
        {"IsRhoStandard", Variant::Bstr("maybe"), E_FAIL, &ApplicationData::IsRhoStandard, 1},
        {"ImageWidth", Variant::I2(640), S_OK, &ApplicationData::ImageWidth, 640},
        {"ImageHeight", Variant::R8(480.4), S_OK, &ApplicationData::ImageHeight, 480},
        {"ImageHeight", Variant::R8(1e12), E_FAIL, &ApplicationData::ImageHeight, 200},  // overflow: not stored
        {"ImageQuality", Variant::I4(0), E_INVALIDARG, &ApplicationData::ImageQuality, 75},
        {"ImageQuality", Variant::I4(101), E_INVALIDARG, &ApplicationData::ImageQuality, 75},
        {"ImageQuality", Variant::I4(1), S_OK, &ApplicationData::ImageQuality, 1},
        {"ImageQuality", Variant::I4(100), S_OK, &ApplicationData::ImageQuality, 100},
        {"MeterType", Variant::Int(2), S_OK, &ApplicationData::MeterType, 2},
    };
    for (const IntegerCase& c : cases) {
        data = ApplicationData();
        EXPECT_EQ(Set(c.name, c.value), c.answer) << c.name;
        EXPECT_EQ(data.*c.field, c.stored) << c.name;
    }
}

struct TextCase {
    const char* name;
    Variant value;
    HRESULT answer;
    std::string ApplicationData::*field;
    const char* stored;
};

TEST_F(InputVariablesTest, TextsAreCheckedAndStored)
{
    // A number given for PrivateLabel is stored as its text. ImageType refuses JPEG and an empty
    // name and keeps JPG. ImageDir gains a trailing slash unless it already ends in one or is
    // empty. Language is lower-cased and must match a loaded id, otherwise "en" stays.
    const TextCase cases[] = {
        {"QUnitString", Variant::Bstr("m³/h"), S_OK, &ApplicationData::QUnitString, "m³/h"},
        {"PressureDropUnitString", Variant::Bstr("psi"), S_OK, &ApplicationData::PressureDropUnitString, "psi"},
        {"VelocityUnitString", Variant::Bstr("ft/s"), S_OK, &ApplicationData::VelocityUnitString, "ft/s"},
        {"PrivateLabel", Variant::Bstr("Harbinova"), S_OK, &ApplicationData::PrivateLabel, "Harbinova"},
        {"PrivateLabel", Variant::I4(5), S_OK, &ApplicationData::PrivateLabel, "5"},
        {"ImageType", Variant::Bstr("BMP"), S_OK, &ApplicationData::ImageType, "BMP"},
        {"ImageType", Variant::Bstr("JPEG"), E_INVALIDARG, &ApplicationData::ImageType, "JPG"},
        {"ImageType", Variant::Bstr(""), E_INVALIDARG, &ApplicationData::ImageType, "JPG"},
        {"ImageDir", Variant::Bstr("/tmp/images"), S_OK, &ApplicationData::ImageDir, "/tmp/images/"},
        {"ImageDir", Variant::Bstr("/tmp/images/"), S_OK, &ApplicationData::ImageDir, "/tmp/images/"},
        {"ImageDir", Variant::Bstr(""), S_OK, &ApplicationData::ImageDir, ""},
        {"Language", Variant::Bstr("DE"), S_OK, &ApplicationData::Language, "de"},
        {"Language", Variant::Bstr("fr"), E_INVALIDARG, &ApplicationData::Language, "en"},
        {"Language", Variant::Bstr("d"), E_INVALIDARG, &ApplicationData::Language, "en"},
    };
    for (const TextCase& c : cases) {
        data = ApplicationData();
        EXPECT_EQ(Set(c.name, c.value), c.answer) << c.name;
        EXPECT_EQ(data.*c.field, c.stored) << c.name;
    }
}

TEST_F(InputVariablesTest, NoLanguageIsAcceptedBeforeTheLanguagesAreLoaded)
{
    // With an empty language list, even "en" is refused, and the default stays.
    EXPECT_EQ(Set("Language", Variant::Bstr("en"), {}), E_INVALIDARG);
    EXPECT_EQ(data.Language, "en");
}

// Values are split on ';' and a trailing ';' adds no empty entry. Each Set appends rather than
// replaces, so setting the same two sizes twice gives four.
TEST_F(InputVariablesTest, ListInputsAppendAndOnlyDefaultsEmptyThem)
{
    EXPECT_EQ(Set("Materials", Variant::Bstr("Hastelloy C-22;Titanium Grade 9;")), S_OK);
    EXPECT_EQ(Set("DeviceFamily", Variant::Bstr("*")), S_OK);
    EXPECT_EQ(Set("Sizes", Variant::Bstr("DN25;DN50")), S_OK);
    EXPECT_EQ(Set("Sizes", Variant::Bstr("DN25;DN50")), S_OK);
    EXPECT_EQ(data.Materials, (std::vector<std::string>{"Hastelloy C-22", "Titanium Grade 9"}));
    EXPECT_EQ(data.DeviceFamily, (std::vector<std::string>{"*"}));
    EXPECT_EQ(data.Sizes.size(), 4u);
}

// Unlike the zero checks above, which answer E_FAIL, NaN and both infinities are answered with
// E_INVALIDARG. The field keeps the value of a default ApplicationData.
TEST_F(InputVariablesTest, NonFiniteNumbersAreRefusedAndNotStored)
{
    struct Input {
        const char* name;
        double ApplicationData::*field;
    };
    const Input inputs[] = {
        {"Qmax", &ApplicationData::Qmax},
        {"QmaxTransformed", &ApplicationData::QmaxTransformed},
        {"rho", &ApplicationData::rhoB},
        {"rho", &ApplicationData::rho},
        {"eta", &ApplicationData::eta},
        {"p", &ApplicationData::p},
        {"T", &ApplicationData::T},
        {"RoSh", &ApplicationData::RoSh},
        {"MolecularWeight", &ApplicationData::MolecularWeight},
        {"kappa", &ApplicationData::kappa},
        {"QFactor", &ApplicationData::QFactor},
        {"PressureDropFactor", &ApplicationData::PressureDropFactor},
        {"VelocityFactor", &ApplicationData::VelocityFactor},
    };
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const Input& input : inputs) {
        for (double value : values) {
            data = ApplicationData();
            EXPECT_EQ(Set(input.name, Variant::R8(value)), E_INVALIDARG) << input.name << " " << value;
            EXPECT_EQ(data.*input.field, ApplicationData().*input.field) << input.name << " " << value;
        }
    }
}

TEST_F(InputVariablesTest, ListInputsRefuseToGrowWithoutBound)
{
    const std::string chunk(1000, 'x');
    HRESULT answer = S_OK;
    int calls = 0;
    // Each call adds two entries of 1000 characters. Calls stop at the first refusal or after 1000
    // calls.
    for (; calls < 1000 && answer == S_OK; ++calls)
        answer = Set("Materials", Variant::Bstr(chunk + ";" + chunk));
    EXPECT_EQ(answer, E_INVALIDARG);
    const size_t entries = data.Materials.size();
    // Counting one separator per entry, the stored entries stay within kMaxListInputLength.
    EXPECT_LE(entries * (chunk.size() + 1), zb::kMaxListInputLength);
    // Past the cap nothing more is stored; the other lists keep their own room.
    EXPECT_EQ(Set("Materials", Variant::Bstr("y")), S_OK);
    EXPECT_EQ(Set("Materials", Variant::Bstr(std::string(zb::kMaxListInputLength, 'z'))), E_INVALIDARG);
    EXPECT_EQ(data.Materials.size(), entries + 1);
    // Sizes has its own limit, so it still accepts a value after Materials is full.
    EXPECT_EQ(Set("Sizes", Variant::Bstr(chunk)), S_OK);
}

TEST_F(InputVariablesTest, UnknownNamesAreRefusedAndChangeNothing)
{
    // Names match exactly: case differences, an empty name, a trailing space and names that are
    // not inputs are all refused with E_FAIL and store nothing.
    for (const char* name : {"qmax", "Rho", "", "Version", "DeviceId", "Qmax "}) {
        data = ApplicationData();
        EXPECT_EQ(Set(name, Variant::R8(5.0)), E_FAIL) << name;
        EXPECT_EQ(data.Qmax, 0.0);
        EXPECT_EQ(data.rhoB, 0.0);
    }
}

}  // namespace
