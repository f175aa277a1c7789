#include "game/MyGame.h"
