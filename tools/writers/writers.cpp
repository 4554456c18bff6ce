// Writers of the file formats; each format adds its own file pair here.
