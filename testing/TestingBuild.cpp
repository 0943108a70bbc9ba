// The fakes and builders of later capabilities join this library.
int qovantestingBuildMarker() { return 1; }
