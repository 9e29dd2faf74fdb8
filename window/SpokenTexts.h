#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the window tells a screen reader, as texts.

// The form's scroll bars, named by their direction.
inline constexpr char VerticalScrollBarName[] = "Verticale schuifbalk";
inline constexpr char HorizontalScrollBarName[] = "Horizontale schuifbalk";

// The word box letter by letter, as a sighted player reads it: "punt, a, a, punt".
QString SpelledBox(std::string_view bytes);
// The word box's accessible description.
QString WordBoxDescription(std::string_view bytes);
// The outcome of one guess of letter: the word as revealed after a hit, the faults after a miss,
// and after a miss that leaves the word complete (the player typed it) both.
QString GuessOutcome(char letter, bool hit, std::string_view word, bool complete,
                     std::int32_t score, std::int32_t faults);
// "Nieuw woord, 4 letters."
QString NewWord(std::size_t letters);
// A letter button's description once it has been tried: "K, al geprobeerd".
QString TriedLetter(const QString& caption);
// A message as it is read: a trailing "..." is one full stop, which is not read out.
QString SpokenMessage(const QString& message);
// What is wrong with the word list, by the I/O error's code, naming the file and the folder:
// "Lexiwoord.txt niet gevonden in /home/speler/spel."
QString WordListProblem(int errorCode, const std::string& message, const QString& folder);
// Said at the start and at every guess when there is no game: the word list's problem.
QString NoGame(const QString& problem);
