// Kavo Bricks: the game executable. Flags are parsed here; the game loop lives in the engine.
int main() { return 0; }
