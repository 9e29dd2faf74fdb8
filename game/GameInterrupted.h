#pragma once

#include <exception>

// Ends a long step of the game (reading the word list, writing a long mask)
// once the program has been asked to end; the step's results are incomplete.
// Copyable, as everything thrown must be.
class GameInterrupted : public std::exception { // clazy:exclude=copyable-polymorphic
public:
    const char* what() const noexcept override { return "Interrupted"; }
};
