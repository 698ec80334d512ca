// Replaced by the devkit's forwarders.
namespace devkit_placeholder { int unused = 0; }
