// A library with nothing to resolve, for the tests of library loading.
extern "C" int PlainLibraryValue() { return 7; }
