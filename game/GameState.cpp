#include "GameState.h"

TGameState GameState;
