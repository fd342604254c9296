// A shared library whose only content is its embedded resources; the test
// calls this so that the library is loaded.

const char* ResourceLibraryName() { return "TestLibrary"; }
