#include "RunTheGame.h"

int main(int argc, char** argv) {
    return RunTheGame(argc, argv);
}
