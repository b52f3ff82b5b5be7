// Stands in for the sources of a folder whose list in CMakeLists.txt is still empty.
