#include "Fonts.h"

#include "AnsiCodePage.h"

#include <QFont>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <string>
#include <vector>

namespace {

// The Windows faces the layout may name, each with its free look-alike.
constexpr const char* WindowsFaces[][2] = {
    {"Comic Sans MS", "Comic Neue"},
    {"MS Sans Serif", "DejaVu Sans"},
};

// Qt's own default family on a desktop that names none.
constexpr const char* QtDefaultFamily = "Sans Serif";

struct Face {
    std::string file;
    int index = -1;
    bool operator==(const Face&) const = default;
};

// What a family resolves to under fontconfig: the face Qt's fallback search
// puts first and the family Qt's alias lookup takes.
struct Resolution {
    std::string family;
    Face first;
    std::string alias;
    bool operator==(const Resolution&) const = default;
};

struct Choice {
    FcFontSet* set = nullptr; // the whole list the faces were chosen from
    int count = 0;            // its size then
    std::vector<bool> keep;   // by position in set
    std::vector<Resolution> resolved;
};

// Written by the worker before `ready`, read by the GUI thread after it.
Choice chosen;
std::atomic<bool> ready{false};

// The whole list, kept while a trimmed one stands in for it.
FcPattern** wholeFonts = nullptr;
int wholeCount = 0;
int wholeSize = 0;

const FcChar8* Utf8(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// As fontconfig compares family names: blanks and ASCII case aside.
bool SameFamily(const FcChar8* a, const FcChar8* b) {
    auto fold = [](const FcChar8*& p) {
        while (*p == ' ')
            ++p;
        const FcChar8 c = *p;
        return c >= 'A' && c <= 'Z' ? static_cast<FcChar8>(c + ('a' - 'A')) : c;
    };
    for (;;) {
        const FcChar8 x = fold(a);
        const FcChar8 y = fold(b);
        if (x != y)
            return false;
        if (x == 0)
            return true;
        ++a;
        ++b;
    }
}

bool HasFamily(FcPattern* font, const FcChar8* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameFamily(name, family))
            return true;
    return false;
}

std::string FirstFamily(FcPattern* pattern) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(name);
}

Face FaceOf(FcPattern* font) {
    Face face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
        face.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(font, FC_INDEX, 0, &face.index) != FcResultMatch)
        face.index = -1;
    return face;
}

// The pattern Qt's fallback search sorts the fonts by for an upright family.
FcPattern* FallbackPattern(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, Utf8(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The first family of the pattern after substitution, which Qt takes for an alias.
std::string AliasOf(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, Utf8(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::string alias = FirstFamily(pattern);
    FcPatternDestroy(pattern);
    return alias;
}

struct Sorted {
    FcFontSet* fonts = nullptr;
    ~Sorted() {
        if (fonts)
            FcFontSetDestroy(fonts);
    }
};

bool Resolve(const std::string& family, Resolution& resolution, Sorted& sorted) {
    FcPattern* pattern = FallbackPattern(family);
    if (!pattern)
        return false;
    FcResult result = FcResultNoMatch;
    sorted.fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted.fonts || sorted.fonts->nfont == 0)
        return false;
    resolution = {family, FaceOf(sorted.fonts->fonts[0]), AliasOf(family)};
    return !resolution.first.file.empty();
}

// The code page's characters, as the word box decodes its bytes.
std::vector<FcChar32> CodePage() {
    std::string bytes;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        bytes.push_back(static_cast<char>(byte));
    const QString text = DecodeAnsi(bytes);
    std::vector<FcChar32> characters;
    for (QChar c : text)
        characters.push_back(c.unicode());
    return characters;
}

bool Covers(FcPattern* font, FcChar32 character) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, character);
}

// Marks the faces a family can be drawn with. Qt resolves a family within its
// whole set of faces and looks for a missing character family by family, in
// the order of fontconfig's sort; every family up to the first whose faces all
// hold the character is one Qt may take for it.
bool Choose(Choice& choice, const std::string& family) {
    const auto done = std::find_if(choice.resolved.begin(), choice.resolved.end(),
                                   [&](const Resolution& r) { return r.family == family; });
    if (done != choice.resolved.end())
        return true;
    Resolution resolution;
    Sorted sorted;
    if (!Resolve(family, resolution, sorted))
        return false;
    FcFontSet* all = choice.set;
    auto keepFamily = [&](const std::string& name) {
        if (name.empty())
            return;
        for (int i = 0; i < all->nfont; ++i)
            if (HasFamily(all->fonts[i], Utf8(name)))
                choice.keep[static_cast<std::size_t>(i)] = true;
    };
    keepFamily(family);
    keepFamily(resolution.alias);
    keepFamily(FirstFamily(sorted.fonts->fonts[0]));

    // The families in sort order, each with its faces in the whole list.
    std::vector<std::string> order;
    for (int i = 0; i < sorted.fonts->nfont; ++i) {
        std::string name = FirstFamily(sorted.fonts->fonts[i]);
        if (!name.empty() && std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(std::move(name));
    }
    std::vector<std::vector<int>> faces(order.size());
    for (int i = 0; i < all->nfont; ++i) {
        const std::string name = FirstFamily(all->fonts[i]);
        const auto at = std::find(order.begin(), order.end(), name);
        if (at != order.end())
            faces[static_cast<std::size_t>(at - order.begin())].push_back(i);
    }
    static const std::vector<FcChar32> characters = CodePage();
    for (FcChar32 character : characters) {
        for (const std::vector<int>& group : faces) {
            const auto held = std::count_if(group.begin(), group.end(), [&](int i) {
                return Covers(all->fonts[i], character);
            });
            if (held == 0)
                continue;
            for (int i : group)
                choice.keep[static_cast<std::size_t>(i)] = true;
            if (static_cast<std::size_t>(held) == group.size())
                break;
        }
    }
    choice.resolved.push_back(std::move(resolution));
    return true;
}

void Restore(FcFontSet* set) {
    std::free(set->fonts);
    set->fonts = wholeFonts;
    set->nfont = wholeCount;
    set->sfont = wholeSize;
    wholeFonts = nullptr;
}

} // namespace

void InstallFontSubstitutes() {
    for (const auto& [windows, free] : WindowsFaces)
        QFont::insertSubstitution(QString::fromLatin1(windows), QString::fromLatin1(free));
}

void ReportMissingFonts() {
    // The null config stands for fontconfig's current one; a null set counts as no fonts.
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    if (fonts && fonts->nfont > 0)
        return;
    std::fprintf(stderr, "%s: no fonts found; install fonts-comic-neue and fontconfig\n",
                 program_invocation_short_name);
}

void ChooseFaces() {
    Choice choice;
    choice.set = FcConfigGetFonts(nullptr, FcSetSystem);
    if (!choice.set || choice.set->nfont == 0)
        return;
    choice.count = choice.set->nfont;
    choice.keep.assign(static_cast<std::size_t>(choice.count), false);
    for (const auto& [windows, free] : WindowsFaces)
        if (!Choose(choice, windows) || !Choose(choice, free))
            return;
    if (!Choose(choice, QtDefaultFamily))
        return;
    chosen = std::move(choice);
    ready.store(true, std::memory_order_release);
}

bool KeepOnlyTheFacesInUse() {
    if (!ready.exchange(false, std::memory_order_acquire))
        return false;
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetSystem);
    // Another configuration since the worker chose, or one without room for its own copy.
    if (set != chosen.set || set->nfont != chosen.count || wholeFonts)
        return false;
    for (const QString& family : QGuiApplication::font().families())
        for (const QString& name : QStringList(family) + QFont::substitutes(family))
            if (!Choose(chosen, name.toStdString()))
                return false;
    const int kept = static_cast<int>(std::count(chosen.keep.begin(), chosen.keep.end(), true));
    auto* fonts = static_cast<FcPattern**>(std::malloc(sizeof(FcPattern*) * std::size_t(kept)));
    if (!fonts)
        return false;
    int at = 0;
    for (int i = 0; i < set->nfont; ++i)
        if (chosen.keep[static_cast<std::size_t>(i)])
            fonts[at++] = set->fonts[i];
    // The set is fontconfig's own, which frees its array with free(); the patterns left out
    // stay in the whole array, unreleased, so that the caches they live in stay mapped.
    wholeFonts = set->fonts;
    wholeCount = set->nfont;
    wholeSize = set->sfont;
    set->fonts = fonts;
    set->nfont = set->sfont = kept;
    for (const Resolution& whole : chosen.resolved) {
        Resolution trimmed;
        Sorted sorted;
        if (!Resolve(whole.family, trimmed, sorted) || !(trimmed == whole)) {
            Restore(set);
            return false;
        }
    }
    return true;
}
