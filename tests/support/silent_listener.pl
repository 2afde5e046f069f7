#!/usr/bin/perl
# A print spooler that hangs: listens on a free loopback port, prints the port
# number, then takes every connection and never reads or answers a byte.
# Runs until it is killed.
use strict;
use warnings;
use IO::Socket::INET;

my $server = IO::Socket::INET->new(
    Listen    => 16,
    LocalAddr => '127.0.0.1',
    LocalPort => 0,
    ReuseAddr => 1,
) or die "no loopback port: $!\n";
$| = 1;
print $server->sockport, "\n";
my @held;
while (1) {
    my $client = $server->accept;
    push @held, $client if $client;
}
