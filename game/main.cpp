// Placeholder until the host terminal and the flow are wired in.
int main() { return 0; }
