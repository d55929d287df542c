// Placeholder until the expansion tool lands.
int main() { return 1; }
