// Leaks inside system libraries that the leak checker of sanitized test
// programs is told to ignore: fontconfig loses a block while parsing its
// configuration files.

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
