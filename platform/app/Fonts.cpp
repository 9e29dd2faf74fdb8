#include "Fonts.h"

#include "AnsiCodePage.h"
#include "LayoutFace.h"
#include "SayOnTerminal.h"

#include <QFont>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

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
    FcConfig* config = nullptr;     // the configuration the faces were chosen under
    FcFontSet* set = nullptr;       // its whole list, which the faces were chosen from
    int count = 0;                  // its size then
    std::vector<bool> keep;         // by position in set
    std::vector<FcPattern*> copies; // of the faces kept, by position in set; owned
    std::vector<Resolution> resolved;
};

// Handed from the worker to the GUI thread.
std::atomic<Choice*> ready{nullptr};

// Set once the list is trimmed, for good.
bool trimmedOnce = false;

const FcChar8* Utf8(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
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
FcPattern* FallbackPattern(FcConfig* config, const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, Utf8(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The first family of the pattern after substitution, which Qt takes for an alias.
std::string AliasOf(FcConfig* config, const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, Utf8(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::string alias = FirstFamily(pattern);
    FcPatternDestroy(pattern);
    return alias;
}

struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Sorted = std::unique_ptr<FcFontSet, FontSetFree>;

// A family as fontconfig sorts the fonts for it; nothing where it finds none.
struct Resolved {
    Resolution resolution;
    Sorted sorted;
};

// Over the configuration's fonts, or over these.
std::optional<Resolved> Resolve(FcConfig* config, const std::string& family,
                                FcFontSet* fonts = nullptr) {
    FcPattern* pattern = FallbackPattern(config, family);
    if (!pattern)
        return std::nullopt;
    FcResult result = FcResultNoMatch;
    Sorted sorted(fonts ? FcFontSetSort(config, &fonts, 1, pattern, FcFalse, nullptr, &result)
                        : FcFontSort(config, pattern, FcFalse, nullptr, &result));
    FcPatternDestroy(pattern);
    if (!sorted || sorted->nfont == 0)
        return std::nullopt;
    Resolved resolved{{family, FaceOf(sorted->fonts[0]), AliasOf(config, family)},
                      std::move(sorted)};
    if (resolved.resolution.first.file.empty())
        return std::nullopt;
    return resolved;
}

// A family name as fontconfig compares it: blanks and ASCII case aside.
std::string Folded(const char* name) {
    std::string folded;
    for (; *name; ++name)
        if (*name != ' ')
            folded.push_back(*name >= 'A' && *name <= 'Z' ? char(*name + ('a' - 'A')) : *name);
    return folded;
}

// Marks every face of the named families, by any of their names.
void KeepFamilies(Choice& choice, const std::vector<std::string>& names) {
    std::unordered_set<std::string> folded;
    for (const std::string& name : names)
        if (!name.empty())
            folded.insert(Folded(name.c_str()));
    FcFontSet* all = choice.set;
    for (int i = 0; i < all->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(all->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
             ++k)
            if (folded.contains(Folded(reinterpret_cast<const char*>(name))))
                choice.keep[static_cast<std::size_t>(i)] = true;
    }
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

// Marks the faces a resolved family can be drawn with. Qt resolves a family
// within its whole set of faces, and where the family is missing takes the
// first of fontconfig's sort. A font that merges looks for a missing character
// family by family in that order; every family up to the first whose faces all
// hold the character is one Qt may take for it.
void Mark(Choice& choice, const Resolved& resolved, bool merging) {
    const Resolution& resolution = resolved.resolution;
    FcFontSet* sorted = resolved.sorted.get();
    KeepFamilies(choice, {resolution.family, resolution.alias, FirstFamily(sorted->fonts[0])});
    if (merging) {
        // The families in sort order, each with its faces in the whole list.
        FcFontSet* all = choice.set;
        std::unordered_map<std::string, std::size_t> rank;
        for (int i = 0; i < sorted->nfont; ++i)
            rank.try_emplace(FirstFamily(sorted->fonts[i]), rank.size());
        std::vector<std::vector<int>> faces(rank.size());
        for (int i = 0; i < all->nfont; ++i) {
            const auto at = rank.find(FirstFamily(all->fonts[i]));
            if (at != rank.end())
                faces[at->second].push_back(i);
        }
        // No static: a worker may still run here while exit() destroys those.
        const std::vector<FcChar32> characters = CodePage();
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
    }
    choice.resolved.push_back(resolution);
}

bool IsResolved(const Choice& choice, const std::string& family) {
    return std::any_of(choice.resolved.begin(), choice.resolved.end(),
                       [&](const Resolution& r) { return r.family == family; });
}

// A copy of a font on the heap, its character set too, so that nothing of it
// lives in fontconfig's mapped cache files.
FcPattern* OwnCopy(FcPattern* font) {
    FcPattern* copy = FcPatternDuplicate(font);
    if (!copy)
        return nullptr;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(copy, FC_CHARSET, 0, &charset) == FcResultMatch) {
        FcCharSet* own = FcCharSetCreate();
        const bool copied = own && FcCharSetMerge(own, charset, nullptr) &&
                            FcPatternDel(copy, FC_CHARSET) &&
                            FcPatternAddCharSet(copy, FC_CHARSET, own);
        if (own)
            FcCharSetDestroy(own);
        if (!copied) {
            FcPatternDestroy(copy);
            return nullptr;
        }
    }
    return copy;
}

// Destroys fonts and their array (from malloc) through a set of fontconfig's own, which
// releases each cached font inside fontconfig, under its cache lock.
void DestroyAll(FcPattern** fonts, int count) {
    FcFontSet* set = FcFontSetCreate();
    if (!set) {
        for (int i = 0; i < count; ++i)
            FcPatternDestroy(fonts[i]);
        std::free(fonts);
        return;
    }
    set->fonts = fonts;
    set->nfont = set->sfont = count;
    FcFontSetDestroy(set);
}

// Releases the copies that are still the choice's.
void Release(Choice* choice) {
    for (FcPattern* copy : choice->copies)
        if (copy)
            FcPatternDestroy(copy);
    delete choice;
}

// At exit, a choice that nobody took.
void ReleaseUntaken() {
    if (Choice* choice = ready.exchange(nullptr, std::memory_order_acq_rel))
        Release(choice);
}

// Copies the faces kept that have no copy yet, and says whether every family
// resolves among the copies as it does among the whole list.
bool CopyAndCheck(Choice& choice) {
    std::vector<FcPattern*> kept;
    for (std::size_t i = 0; i < choice.keep.size(); ++i) {
        if (!choice.keep[i])
            continue;
        if (!choice.copies[i] && !(choice.copies[i] = OwnCopy(choice.set->fonts[i])))
            return false;
        kept.push_back(choice.copies[i]);
    }
    // A view for the sort, which reads the set and owns nothing.
    FcFontSet view{static_cast<int>(kept.size()), static_cast<int>(kept.size()), kept.data()};
    return std::all_of(choice.resolved.begin(), choice.resolved.end(), [&](const Resolution& r) {
        const std::optional<Resolved> trimmed = Resolve(choice.config, r.family, &view);
        return trimmed && trimmed->resolution == r;
    });
}

} // namespace

void InstallFontSubstitutes() {
    for (const WindowsFace& face : WindowsFaces)
        QFont::insertSubstitution(QString::fromLatin1(face.windows),
                                  QString::fromLatin1(face.lookAlike));
}

void ReportMissingFonts() {
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    if (fonts && fonts->nfont > 0)
        return;
    SayOnTerminal("no fonts found; install fonts-comic-neue and fontconfig");
}

namespace {

void ChooseFacesOf(FcConfig* config) {
    auto* choice = new Choice;
    choice->config = config;
    choice->set = FcConfigGetFonts(config, FcSetSystem);
    if (!choice->set || choice->set->nfont == 0) {
        delete choice;
        return;
    }
    choice->count = choice->set->nfont;
    choice->keep.assign(static_cast<std::size_t>(choice->count), false);
    choice->copies.assign(static_cast<std::size_t>(choice->count), nullptr);
    std::optional<Resolved> standard = Resolve(choice->config, QtDefaultFamily);
    std::optional<Resolved> layoutFace = Resolve(choice->config, LayoutFace);
    if (!standard || !layoutFace) {
        Release(choice);
        return;
    }
    Mark(*choice, *standard, true);
    // The layout's fonts take no fallback faces.
    Mark(*choice, *layoutFace, false);
    std::vector<std::string> substitutes;
    for (const auto& [windows, free] : WindowsFaces) {
        substitutes.emplace_back(windows);
        substitutes.emplace_back(free);
    }
    KeepFamilies(*choice, substitutes);
    if (!CopyAndCheck(*choice)) {
        Release(choice);
        return;
    }
    static std::atomic<bool> exitRegistered{false};
    if (!exitRegistered.exchange(true))
        std::atexit(ReleaseUntaken);
    if (Choice* earlier = ready.exchange(choice, std::memory_order_acq_rel))
        Release(earlier);
}

} // namespace

void ChooseFaces() {
    // A reference of the worker's own while it works: Qt destroys the current configuration
    // along with a platform plugin that failed to start, which may happen meanwhile.
    FcConfig* const config = FcConfigReference(nullptr);
    if (!config)
        return;
    ChooseFacesOf(config);
    FcConfigDestroy(config);
}

bool KeepOnlyTheFacesInUse() {
    Choice* const taken = ready.exchange(nullptr, std::memory_order_acq_rel);
    if (!taken)
        return false;
    const std::unique_ptr<Choice, void (*)(Choice*)> choice(taken, Release);
    FcConfig* const config = choice->config;
    // Another configuration since the worker chose (compared before the set is read, which
    // went with its configuration), or the list changed.
    if (trimmedOnce || FcConfigGetCurrent() != config ||
        FcConfigGetFonts(config, FcSetSystem) != choice->set || choice->set->nfont != choice->count)
        return false;
    FcFontSet* const set = choice->set;
    // The application's font, which the desktop may have chosen, and its fallback faces.
    bool more = false;
    for (const QString& family : QGuiApplication::font().families()) {
        for (const QString& name : QStringList(family) + QFont::substitutes(family)) {
            const std::string utf8 = name.toStdString();
            if (IsResolved(*choice, utf8))
                continue;
            std::optional<Resolved> resolved = Resolve(config, utf8);
            if (!resolved)
                return false;
            Mark(*choice, *resolved, true);
            more = true;
        }
    }
    const int kept = static_cast<int>(std::count(choice->keep.begin(), choice->keep.end(), true));
    auto* fonts = static_cast<FcPattern**>(std::malloc(sizeof(FcPattern*) * std::size_t(kept)));
    if (!fonts || (more && !CopyAndCheck(*choice))) {
        std::free(fonts);
        return false;
    }
    int at = 0;
    for (std::size_t i = 0; i < choice->copies.size(); ++i) {
        if (choice->keep[i])
            fonts[at++] = std::exchange(choice->copies[i], nullptr);
    }
    // The set is fontconfig's own, which frees its array with free() and its fonts with it.
    // The last reference to each cache file goes with the whole list's fonts, and fontconfig
    // unmaps it.
    FcPattern** whole = std::exchange(set->fonts, fonts);
    const int wholeCount = std::exchange(set->nfont, kept);
    set->sfont = kept;
    DestroyAll(whole, wholeCount);
    trimmedOnce = true;
    return true;
}
