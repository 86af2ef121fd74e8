// A game file that reaches past the engine: the layers check must refuse it.
#include "platform/desktop/gl_ui_renderer.h"
#include <SDL2/SDL.h>
