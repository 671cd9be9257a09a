// A small program whose version information the tests rewrite; it exits with
// 7, so that a test sees that the rewritten program still runs.
int main() { return 7; }
