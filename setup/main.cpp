// The setup program: asks the sysop for the settings and writes the configuration file.
int main() { return 0; }
