// The door: one run is one call.
int main() { return 0; }
