// Keeps a library without sources yet buildable.
