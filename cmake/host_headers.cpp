// SPDX-License-Identifier: MIT
// Empty: the host's shared precompiled headers are made along with it.
