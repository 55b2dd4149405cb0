# The version of Debian's nlohmann-json3-dev, which the web build uses as headers only.
set(PACKAGE_VERSION 3.11.2)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
