// stb_image as its users build it: the implementation compiled into one file of theirs.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
