// Feeds arbitrary bytes to the translator as its XML table, once alone and
// once merged into the result, then looks texts up by number and by name in
// the table's languages and through the fallback, unescaping every text found.
#include "framework/CTranslator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CTranslator translator;
    translator.LoadFromMemory(bytes, false);
    translator.LoadFromMemory(bytes, true);
    translator.SetFallbackLanguage("en");
    for (const char* language : {"", "de", "en", "fr"}) {
        translator.SetLanguage(language);
        for (int number = -1; number < 16; ++number)
            (void)translator.GetString(number, language);
        (void)translator.GetString(218931200);
        (void)translator.GetStringByName("Open\nfile", language);
        (void)translator.GetStringByName(bytes.substr(0, 32), language);
    }
    (void)CTranslator::UnescapeText(bytes);
    return 0;
}
